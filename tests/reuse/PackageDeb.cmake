# cmake -DCPACK=<cpack> -DCONFIG=<build>/CPackConfig.cmake -DOUT=<dir> -P PackageDeb.cmake:
# builds the .deb into OUT and unpacks it into OUT/root, as dpkg would install it, without root.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" --config "${CONFIG}" -B "${OUT}" OUTPUT_QUIET
  COMMAND_ERROR_IS_FATAL ANY)
file(GLOB debs "${OUT}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages in ${OUT}, not one")
endif()
execute_process(COMMAND dpkg-deb -x ${debs} "${OUT}/root" COMMAND_ERROR_IS_FATAL ANY)
