# Every test gets a cache folder in the build tree, so none reads or writes what the user's
# own runs keep in ~/.cache (the faces the programs matched). Tests.PrivateCacheFolder checks
# that no test was left out.
set(TIMEDMSG_TEST_ENVIRONMENT "XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/tests/cache")

# timedmsg_test_environment(): gives the tests added so far in the calling directory with
# add_test that environment.
function(timedmsg_test_environment)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT ${TIMEDMSG_TEST_ENVIRONMENT})
  endif()
endfunction()
