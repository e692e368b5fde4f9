# cmake -DIN=<file> -DOUT=<file.gz> -P Gzip.cmake: gzip -9n, into OUT.
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND "${GZIP}" -9nc "${IN}" OUTPUT_FILE "${OUT}" COMMAND_ERROR_IS_FATAL ANY)
