# The model gateway's origin, shared with the web build: both read their
# default from apps/app/build-settings.json, so the page's gateway and the
# connect-src of the policy are one setting. Only https leaves the machine;
# a plain-http loopback origin (a local stand-in) is accepted in test builds.
#
# Included by the project, this sets MORVANITH_LLM_ORIGIN (cache),
# MORVANITH_TEST_BUILD (option) and MORVANITH_LLM_HOST (the origin's host and
# port, for the opener's key page). Run with -P, it only checks
# -DMORVANITH_LLM_ORIGIN=... [-DMORVANITH_TEST_BUILD=ON].

function(morvanith_check_gateway_origin origin test_build out_host)
  if(origin MATCHES "^https://([A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?)$")
    set(${out_host} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(test_build AND origin MATCHES "^http://((127\\.0\\.0\\.1|localhost)(:[0-9]+)?)$")
    set(${out_host} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(test_build)
    message(FATAL_ERROR "build setting MORVANITH_LLM_ORIGIN must be https or a loopback origin: \"${origin}\"")
  else()
    message(FATAL_ERROR "build setting MORVANITH_LLM_ORIGIN must be https: \"${origin}\"")
  endif()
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
