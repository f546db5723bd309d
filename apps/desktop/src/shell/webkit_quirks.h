// Every place where the shell works around WebKitGTK rather than using it
// as documented. Checked against WebKitGTK 2.50.6 (Debian 12);
// each entry says what differs and when it can go.
//
// 1. Script messages carry no sender. A message handler registered with
//    webkit_user_content_manager_register_script_message_handler_with_reply
//    is reachable from every frame, cross-origin ones included, and the
//    signal does not say which frame posted. The shell therefore gives the
//    app's top frame a per-run key (bridge.h) and refuses messages without
//    it, and refuses all messages while the main frame is off the app
//    origin. Remove the key when WebKitGTK reports the sending frame's
//    origin with the message.
// 2. A rejected reply arrives as an Error object. The reply's
//    return_error_message variant rejects the page's promise with an Error,
//    not the string the page expects; every reply is sent as a JSON envelope
//    and the page rejects with the plain text itself (bridge.h). Remove when
//    the engine can reject with an arbitrary value.
// 3. Navigation decisions do not name the frame. decide-policy is asked for
//    frame navigations too, without saying which frame navigates, so what
//    frames may show (inline about:srcdoc documents and the frame-src
//    origins) has to be let through by that decision:
//    frame_navigation_allowed(). about:blank is not among them (the main
//    frame on it is an empty window until a restart). The main frame is held
//    on the app origin by the view's load events, which are the main frame's
//    alone: keep_main_frame_on_origin() takes it back to the app should it
//    commit elsewhere (the load-started event still names the old address
//    for some loads, so the commit is the reliable moment). Remove both when
//    WebKitWebView's navigation action says whether the main frame navigates.
// 4. Background throttling is only reachable by feature names:
//    switch_off_background_throttling() turns off the engine features by
//    their identifiers. Remove when WebKitSettings gains a setting for it.
// 5. A crashed web process leaves a blank view that never recovers on its
//    own: reload_when_web_process_ends() reloads the app page (it starts
//    again from the database) and logs why. Keep as long as the engine does
//    not restart pages by itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitWebView WebKitWebView;

namespace morvanith::shell::quirks {

// Entry 3: may a navigation to `uri` proceed, given that it may be a
// frame's? `frame_origins` are the origins the page's frame-src allows.
bool frame_navigation_allowed(std::string_view uri, const std::vector<std::string>& frame_origins);

// Entry 3: a main-frame load that commits off `origin` goes back to the app
// page it left (or loads `start_uri`).
void keep_main_frame_on_origin(WebKitWebView* view, std::string origin, std::string start_uri);

// Entry 4.
void switch_off_background_throttling(WebKitSettings* settings);

// Entry 5: after a crash or an out-of-memory end of the page's process,
// load `start_uri` again. Gives up (and says so) after five ends within a
// minute, so a page that crashes at once cannot spin.
void reload_when_web_process_ends(WebKitWebView* view, std::string start_uri);

}  // namespace morvanith::shell::quirks
