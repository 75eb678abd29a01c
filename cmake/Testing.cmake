include(GoogleTest)
find_package(GTest REQUIRED)

# telequill_add_gtest(<name> [QT] SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, discovered test by test by CTest. With QT the
# tests run inside a QApplication on Qt's offscreen platform (no display).
function(telequill_add_gtest name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:telequill_lsan_defaults>)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} telequill_test_support GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120)
endfunction()
