# The rule for the publisher's application key: seven lower-case letters. Included by kit/ at
# configure time, and run in script mode by the tests (cmake -DPUZZLE_APP_KEY=... -P cmake/AppKey.cmake).
function(puzzle_check_app_key key)
  if(NOT key MATCHES "^[a-z][a-z][a-z][a-z][a-z][a-z][a-z]$")
    message(FATAL_ERROR "kit: PUZZLE_APP_KEY must be seven lower-case letters (it is empty or malformed; give -DPUZZLE_APP_KEY=..., or drop the entry from CMakeCache.txt to take the default)")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  puzzle_check_app_key("${PUZZLE_APP_KEY}")
endif()
