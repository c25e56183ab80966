# Fails when the console tool links Qt Gui or Qt Widgets: pinvora-db is
# built from the core libraries alone.
execute_process(COMMAND ldd "${EXE}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd ${EXE} failed: ${err}")
endif()
if(NOT out MATCHES "libQt6Core")
  message(FATAL_ERROR "ldd shows no Qt Core for ${EXE}:\n${out}")
endif()
if(out MATCHES "libQt6(Gui|Widgets|OpenGL)")
  message(FATAL_ERROR "${EXE} links Qt Gui or Widgets:\n${out}")
endif()
message(STATUS "${EXE}: Qt Core and Qt Sql only")
