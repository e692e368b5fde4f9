# cmake -DCPACK=<cpack> -DCONFIG=<build>/CPackConfig.cmake -DOUT=<dir> -P PackageDeb.cmake:
# builds the two .debs into OUT and unpacks each as dpkg would install it, without root: the
# run-time package alone into OUT/root, the development package into OUT/dev.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" --config "${CONFIG}" -B "${OUT}" OUTPUT_QUIET
  COMMAND_ERROR_IS_FATAL ANY)
file(GLOB debs "${OUT}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "cpack made ${count} packages in ${OUT}, not two: ${debs}")
endif()
file(GLOB runtime "${OUT}/timedmsg_*.deb")
file(GLOB development "${OUT}/libtimedmsg-dev_*.deb")
if(NOT runtime OR NOT development)
  message(FATAL_ERROR "cpack made ${debs}, not timedmsg and libtimedmsg-dev")
endif()
execute_process(COMMAND dpkg-deb -x ${runtime} "${OUT}/root" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND dpkg-deb -x ${development} "${OUT}/dev" COMMAND_ERROR_IS_FATAL ANY)
