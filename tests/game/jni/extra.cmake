# The JNI backend as the phone loads it: the shared library vexmoor_jni (JNI_OnLoad and the
# exported natives, with the game inside) and a Java test double of the bridge class compiled
# here. The test program talks to the game only through that library, so the game the JVM calls
# into and the game the test checks are one and the same.
set(VEXMOOR_JAVA_HOME "/usr/lib/jvm/java-17-openjdk-amd64" CACHE PATH "JDK of the JNI tests")
find_path(VEXMOOR_JNI_INCLUDE jni.h PATHS ${VEXMOOR_JAVA_HOME}/include NO_DEFAULT_PATH)
find_library(VEXMOOR_JVM_LIBRARY jvm PATHS ${VEXMOOR_JAVA_HOME}/lib/server NO_DEFAULT_PATH)
find_program(VEXMOOR_JAVAC javac PATHS ${VEXMOOR_JAVA_HOME}/bin NO_DEFAULT_PATH)

set(_jni_usable TRUE)
if(NOT VEXMOOR_JNI_INCLUDE OR NOT VEXMOOR_JVM_LIBRARY OR NOT VEXMOOR_JAVAC)
  message(WARNING "JNI tests: no JDK at ${VEXMOOR_JAVA_HOME} (scripts/setup installs openjdk-17-jdk-headless)")
  set(_jni_usable FALSE)
endif()
if(VEXMOOR_SANITIZE STREQUAL "thread")
  # The JVM does not run under the thread sanitizer; the threaded code is covered by tests/game/bridge.
  set(_jni_usable FALSE)
endif()

if(NOT _jni_usable)
  set(_stub ${CMAKE_CURRENT_BINARY_DIR}/jni_unavailable_test.cpp)
  file(WRITE ${_stub} "#include <gtest/gtest.h>\nTEST(Jni, NeedsAJdk) { GTEST_SKIP() << \"no JDK or a thread-sanitizer build\"; }\n")
  foreach(t ${TEST_TARGETS})
    set_property(TARGET ${t} PROPERTY SOURCES ${_stub})
  endforeach()
  return()
endif()

# The JNI names of the natives follow the bridge class: "_" becomes "_1", "/" becomes "_".
string(REPLACE "_" "_1" _jni_class "${VEXMOOR_JAVA_PACKAGE}/MXJni")
string(REPLACE "/" "_" _jni_class "${_jni_class}")
string(REPLACE "/" "." VEXMOOR_JNI_PACKAGE_DOTTED "${VEXMOOR_JAVA_PACKAGE}")

file(GLOB _jni_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/platform/jni/*.cpp)
add_library(vexmoor_jni SHARED ${_jni_sources})
target_include_directories(vexmoor_jni PRIVATE ${VEXMOOR_JNI_INCLUDE} ${VEXMOOR_JNI_INCLUDE}/linux)
target_compile_definitions(vexmoor_jni PRIVATE VEXMOOR_JNI_CLASS=${_jni_class})
target_link_libraries(vexmoor_jni PRIVATE vexmoor_game ${VEXMOOR_JVM_LIBRARY})
set_target_properties(vexmoor_jni PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/jni)

set(_java_src ${CMAKE_CURRENT_BINARY_DIR}/jni-java/src/${VEXMOOR_JAVA_PACKAGE})
set(_java_classes ${CMAKE_BINARY_DIR}/jni/classes)
configure_file(${CMAKE_CURRENT_LIST_DIR}/java/MXJni.java.in ${_java_src}/MXJni.java @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/java/MXJniPartial.java.in ${_java_src}/MXJniPartial.java @ONLY)
add_custom_command(
  OUTPUT ${_java_classes}/${VEXMOOR_JAVA_PACKAGE}/MXJni.class
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_java_classes}
  COMMAND ${VEXMOOR_JAVAC} -encoding UTF-8 -d ${_java_classes} ${_java_src}/MXJni.java ${_java_src}/MXJniPartial.java
  DEPENDS ${_java_src}/MXJni.java ${_java_src}/MXJniPartial.java
  COMMENT "Compiling the Java test double of the bridge class")
add_custom_target(vexmoor_jni_java DEPENDS ${_java_classes}/${VEXMOOR_JAVA_PACKAGE}/MXJni.class)

get_target_property(_game_includes vexmoor_game INTERFACE_INCLUDE_DIRECTORIES)
foreach(t ${TEST_TARGETS})
  set_property(TARGET ${t} PROPERTY LINK_LIBRARIES vexmoor_jni ${VEXMOOR_JVM_LIBRARY} GTest::gmock GTest::gtest_main
                                                   Threads::Threads)
  target_include_directories(${t} PRIVATE ${_game_includes} ${CMAKE_SOURCE_DIR} ${VEXMOOR_JNI_INCLUDE}
                                          ${VEXMOOR_JNI_INCLUDE}/linux)
  target_compile_definitions(${t} PRIVATE VEXMOOR_JNI_CLASSES="${_java_classes}"
                                          VEXMOOR_JNI_LIBRARIES="${CMAKE_BINARY_DIR}/jni")
  add_dependencies(${t} vexmoor_jni vexmoor_jni_java)

  # The JVM handles SIGSEGV itself, and its own allocations live until the process ends.
  set(_env_file ${CMAKE_CURRENT_BINARY_DIR}/${t}_environment.cmake)
  file(WRITE ${_env_file} "if(${t}_TESTS)\n  set_tests_properties(\${${t}_TESTS} PROPERTIES ENVIRONMENT \"ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=1:abort_on_error=1:strict_string_checks=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_env_file})
endforeach()
