# cmake -DIMAGE=<exe> -DOBJCOPY=<objcopy> -DOBJDUMP=<objdump> -P SplitDebugInfo.cmake
# Moves the debug information of a freshly linked executable into IMAGE.debug and strips IMAGE,
# leaving a debug link to that file. An image the linker stripped already is left as it is: a
# link section would only make it bigger.
execute_process(COMMAND "${OBJDUMP}" -h "${IMAGE}" OUTPUT_VARIABLE sections RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot read the sections of ${IMAGE}")
endif()
if(NOT sections MATCHES "\\.debug_info")
  file(REMOVE "${IMAGE}.debug")
  return()
endif()
execute_process(COMMAND "${OBJCOPY}" --only-keep-debug "${IMAGE}" "${IMAGE}.debug" RESULT_VARIABLE failed)
if(NOT failed)
  execute_process(COMMAND "${OBJCOPY}" --strip-all "--add-gnu-debuglink=${IMAGE}.debug" "${IMAGE}"
                  RESULT_VARIABLE failed)
endif()
if(failed)
  file(REMOVE "${IMAGE}" "${IMAGE}.debug")
  message(FATAL_ERROR "cannot move the debug information of ${IMAGE} into ${IMAGE}.debug")
endif()
