# Run by CTest: validates the AppStream metainfo offline. Errors fail; the one warning we accept is the
# id that is not reverse-DNS (see the comment in the file).
#   cmake -DTOOL=appstreamcli -DFILE=... -P ValidateDesktopData.cmake
execute_process(COMMAND ${TOOL} validate --no-net ${FILE} OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" problems "${out}${err}")
list(FILTER problems EXCLUDE REGEX "cid-desktopapp-is-not-rdns")
if(problems)
  message(FATAL_ERROR "ValidateDesktopData: ${FILE}:\n${out}${err}")
endif()
