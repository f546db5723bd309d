# The origins shared with the web build: the model gateway and Google's
# consent page, OAuth service and Calendar API. Both builds read their
# defaults from apps/app/build-settings.json, so what the page talks to and
# the connect-src and opener list of the program are one setting. Only https
# leaves the machine; a plain-http loopback origin (a local stand-in) is
# accepted in test builds.
#
# Included by the project, this sets MORVANITH_LLM_ORIGIN and the three
# MORVANITH_GOOGLE_*_ORIGIN (cache), MORVANITH_TEST_BUILD (option) and
# MORVANITH_LLM_HOST (the origin's host and port, for the opener's key page).
# Run with -P, it only checks -DMORVANITH_LLM_ORIGIN=... [-DMORVANITH_TEST_BUILD=ON].

function(morvanith_check_origin setting origin test_build out_host)
  if(origin MATCHES "^https://([A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?)$")
    set(${out_host} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(test_build AND origin MATCHES "^http://((127\\.0\\.0\\.1|localhost)(:[0-9]+)?)$")
    set(${out_host} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(test_build)
    message(FATAL_ERROR "build setting ${setting} must be https or a loopback origin: \"${origin}\"")
  else()
    message(FATAL_ERROR "build setting ${setting} must be https: \"${origin}\"")
  endif()
endfunction()

function(morvanith_check_gateway_origin origin test_build out_host)
  morvanith_check_origin(MORVANITH_LLM_ORIGIN "${origin}" ${test_build} _host)
  set(${out_host} "${_host}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT DEFINED MORVANITH_TEST_BUILD)
    set(MORVANITH_TEST_BUILD OFF)
  endif()
  morvanith_check_gateway_origin("${MORVANITH_LLM_ORIGIN}" ${MORVANITH_TEST_BUILD} _host)
  message(STATUS "gateway host ${_host}")
  return()
endif()

set(_web_settings_file "${CMAKE_CURRENT_LIST_DIR}/../../app/build-settings.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_web_settings_file}")
file(READ "${_web_settings_file}" _web_settings)
string(JSON _llm_origin_default GET "${_web_settings}" llmOrigin)
set(MORVANITH_LLM_ORIGIN "${_llm_origin_default}" CACHE STRING "Model gateway origin (connect-src); shared with the web build")
option(MORVANITH_TEST_BUILD "Test build: the model gateway may be a loopback http origin" OFF)
morvanith_check_gateway_origin("${MORVANITH_LLM_ORIGIN}" ${MORVANITH_TEST_BUILD} MORVANITH_LLM_HOST)

foreach(_pair "ACCOUNTS|googleAccountsOrigin|Google consent page (the opener may open it)"
              "OAUTH|googleOAuthOrigin|Google OAuth service: token revocation (connect-src)"
              "API|googleApiOrigin|Google Calendar API (connect-src)")
  string(REPLACE "|" ";" _parts "${_pair}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _key)
  list(GET _parts 2 _doc)
  string(JSON _default GET "${_web_settings}" ${_key})
  set(MORVANITH_GOOGLE_${_name}_ORIGIN "${_default}" CACHE STRING "${_doc}; shared with the web build")
  morvanith_check_origin(MORVANITH_GOOGLE_${_name}_ORIGIN "${MORVANITH_GOOGLE_${_name}_ORIGIN}" ${MORVANITH_TEST_BUILD} _unused)
endforeach()
