# Run by CTest: each program's --version is one line that ends in the project's version, and the AppStream
# metainfo's one release entry is that version on its date.
#   cmake -DVERSION=x.y.z -DDATE=YYYY-MM-DD -DMETAINFO=... -DPROGRAMS=a;b;c -P VersionCheck.cmake
foreach(v VERSION DATE METAINFO PROGRAMS)
  if(NOT DEFINED ${v} OR "${${v}}" STREQUAL "")
    message(FATAL_ERROR "VersionCheck: ${v} is not set")
  endif()
endforeach()

string(REPLACE "." "[.]" version_re "${VERSION}")
foreach(program ${PROGRAMS})
  get_filename_component(name ${program} NAME)
  execute_process(COMMAND ${program} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "VersionCheck: ${name} --version exited ${rc}; standard error: ${err}")
  endif()
  if(NOT out MATCHES "^${name} [^\n]* ${version_re}\n$" AND NOT out MATCHES "^${name} ${version_re}\n$")
    message(FATAL_ERROR "VersionCheck: ${name} --version printed '${out}', not one line ending in ${VERSION}")
  endif()
endforeach()

file(READ ${METAINFO} metainfo)
string(REGEX MATCHALL "<release [^>]*>" releases "${metainfo}")
if(NOT releases STREQUAL "<release version=\"${VERSION}\" date=\"${DATE}\"/>")
  message(FATAL_ERROR "VersionCheck: ${METAINFO} has the releases '${releases}', not ${VERSION} of ${DATE}")
endif()
