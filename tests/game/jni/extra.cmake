# The JNI backend in a real JVM (tests/jvm builds the library and the Java test doubles). The test
# program talks to the game only through that library, so the game the JVM calls into and the
# game the test checks are one and the same.
if(NOT VEXMOOR_JVM_USABLE)
  set(_stub ${CMAKE_CURRENT_BINARY_DIR}/jni_unavailable_test.cpp)
  file(WRITE ${_stub} "#include <gtest/gtest.h>\nTEST(Jni, NeedsAJdk) { GTEST_SKIP() << \"${VEXMOOR_JVM_SKIP_REASON}\"; }\n")
  foreach(t ${TEST_TARGETS})
    set_property(TARGET ${t} PROPERTY SOURCES ${_stub})
  endforeach()
  return()
endif()

get_target_property(_game_includes vexmoor_game INTERFACE_INCLUDE_DIRECTORIES)
foreach(t ${TEST_TARGETS})
  set_property(TARGET ${t} PROPERTY LINK_LIBRARIES vexmoor_jni ${VEXMOOR_JVM_LIBRARY} GTest::gmock GTest::gtest_main
                                                   Threads::Threads)
  target_include_directories(${t} PRIVATE ${_game_includes} ${CMAKE_SOURCE_DIR} ${VEXMOOR_JNI_INCLUDES})
  target_compile_definitions(${t} PRIVATE VEXMOOR_JNI_CLASSES="${VEXMOOR_JNI_CLASSES}"
                                          VEXMOOR_JNI_LIBRARIES="${CMAKE_BINARY_DIR}/jni")
  add_dependencies(${t} vexmoor_jni vexmoor_jni_java)
  vexmoor_jvm_test_environment(${t})
endforeach()
