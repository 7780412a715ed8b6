# Bullet compiled with the game from Debian's unpacked source package (LANEFIRE_BULLET_SOURCE),
# under the name the desktop build gets from pkg-config, for the builds that cannot link
# Debian's library: the browser build, and the arm64 build, whose Debian library fuses
# multiply-adds (the game's own flags, -ffp-contract=off among them, apply here too). Its calls
# to sinf and friends then reach the game's own definitions (engine/physics/bullet_maths.cpp).
# Each library through the source package's one-file form.
set(bullet ${LANEFIRE_BULLET_SOURCE}/src)
if(NOT EXISTS ${bullet}/btBulletDynamicsAll.cpp)
  message(FATAL_ERROR "${LANEFIRE_BULLET_SOURCE} holds no Bullet source package")
endif()
add_library(lf_bullet_source STATIC
  ${bullet}/btLinearMathAll.cpp ${bullet}/btBulletCollisionAll.cpp
  ${bullet}/btBulletDynamicsAll.cpp)
target_include_directories(lf_bullet_source SYSTEM PUBLIC ${bullet})
target_compile_options(lf_bullet_source PRIVATE -w)
add_library(PkgConfig::BULLET ALIAS lf_bullet_source)
