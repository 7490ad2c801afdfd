# What `cmake --install` puts under the prefix: the control module with its
# language satellites, the shared libraries of the widget library and the
# module, the widget library with its public headers, a CMake package
# (find_package(Tarox) giving Tarox::Widgets), a pkg-config file, the Qt
# Designer plugin, and the `procdb` tool that makes a demo plant.
#
# Every installed binary finds the others through a run path relative to its
# own folder ($ORIGIN), and the package files locate the prefix from their own
# place, so an installed prefix can be moved or copied as a whole. The module
# lies in the library folder, beside the widget library, which loads it from
# its own folder. The Qt Designer plugin lies where Qt keeps plugins, in
# <libdir>/qt6/plugins/designer/, so QT_PLUGIN_PATH=<prefix>/<libdir>/qt6/plugins
# shows it to Designer and to QUiLoader.

include_guard(GLOBAL)
include(CMakePackageConfigHelpers)

set(TAROX_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Tarox")

set(_tarox_libraries taroxauto taroxgdi taroxregistry procdb taroxembedding taroxhis)
set_target_properties(${_tarox_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
file(RELATIVE_PATH _tarox_bin_to_lib "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
set_target_properties(procdb_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${_tarox_bin_to_lib}")
set(TAROX_INSTALL_DESIGNERDIR "${CMAKE_INSTALL_LIBDIR}/qt6/plugins/designer")
file(RELATIVE_PATH _tarox_designer_to_lib "/prefix/${TAROX_INSTALL_DESIGNERDIR}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
set_target_properties(taroxdesigner PROPERTIES INSTALL_RPATH "$ORIGIN/${_tarox_designer_to_lib}")

install(TARGETS taroxembedding EXPORT TaroxTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  FILE_SET HEADERS DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(TARGETS taroxauto taroxgdi taroxregistry procdb taroxhis taroxhis0409
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}")
install(TARGETS procdb_cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS taroxdesigner LIBRARY DESTINATION "${TAROX_INSTALL_DESIGNERDIR}")

install(EXPORT TaroxTargets NAMESPACE Tarox:: DESTINATION "${TAROX_INSTALL_CMAKEDIR}")
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/TaroxConfig.cmake.in"
  "${CMAKE_BINARY_DIR}/TaroxConfig.cmake"
  INSTALL_DESTINATION "${TAROX_INSTALL_CMAKEDIR}")
write_basic_package_version_file("${CMAKE_BINARY_DIR}/TaroxConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${CMAKE_BINARY_DIR}/TaroxConfig.cmake" "${CMAKE_BINARY_DIR}/TaroxConfigVersion.cmake"
  DESTINATION "${TAROX_INSTALL_CMAKEDIR}")

# The pkg-config file names the prefix relative to its own folder.
file(RELATIVE_PATH TAROX_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
configure_file("${CMAKE_CURRENT_LIST_DIR}/taroxwidgets-qt6.pc.in"
  "${CMAKE_BINARY_DIR}/taroxwidgets-qt6.pc" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/taroxwidgets-qt6.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
