# The phone library in a real JVM: the shell's Java classes load libvexmoor.so, the test makes an
# EGL pbuffer context current as the phone's GL view would, and compares what the library drew
# with the picture the desktop game draws with SDL's software renderer for the same frames.
if(NOT VEXMOOR_JVM_USABLE OR NOT TARGET vexmoor_phone OR NOT TARGET vexmoor_phone_java)
  set(_stub ${CMAKE_CURRENT_BINARY_DIR}/phone_unavailable_itest.cpp)
  file(WRITE ${_stub} "#include <gtest/gtest.h>\nTEST(Phone, NeedsAJdk) { GTEST_SKIP() << \"no JDK or a thread-sanitizer build\"; }\n")
  foreach(t ${TEST_TARGETS})
    set_property(TARGET ${t} PROPERTY SOURCES ${_stub})
  endforeach()
  return()
endif()

foreach(t ${TEST_TARGETS})
  # Only the engine's off-screen context and picture files: the game itself is the library's.
  set_property(TARGET ${t} PROPERTY LINK_LIBRARIES engine_desktop ${VEXMOOR_JVM_LIBRARY} GTest::gmock
                                                   GTest::gtest_main Threads::Threads)
  target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR} ${VEXMOOR_JNI_INCLUDES})
  target_compile_definitions(${t} PRIVATE VEXMOOR_PHONE_CLASSES="${VEXMOOR_PHONE_CLASSES}"
                                          VEXMOOR_PHONE_TEST_CLASSES="${VEXMOOR_PHONE_TEST_CLASSES}"
                                          VEXMOOR_PHONE_LIBRARIES="${CMAKE_BINARY_DIR}/phone"
                                          VEXMOOR_GAME_BINARY="$<TARGET_FILE:vexmoor>")
  add_dependencies(${t} vexmoor_phone vexmoor_phone_java vexmoor_phone_test_java vexmoor)
  if(TARGET vexmoor-resources)
    add_dependencies(${t} vexmoor-resources)
  endif()
  vexmoor_jvm_test_environment(${t})
endforeach()
