#!/usr/bin/env bash
# Makes the Debian package: a release build in build/package (preset "package": prefix /usr,
# the executable in /usr/games) and cpack's DEB generator, which needs dpkg-dev (dpkg-shlibdeps
# reads the library packages from the executable) and file. Installs what is missing as
# ./run.sh does. The compiler and linker flags are Debian's own (dpkg-buildflags, with every
# hardening feature: fortified libc calls, stack protector, read-only relocations bound at
# start). When lintian is installed it checks the package and fails on an error.
#   scripts/package.sh [CMAKE-ARGS...]  ->  build/package/ovelspire_<version>_<arch>.deb
#     CMAKE-ARGS go to the configure step, e.g. -DOVELSPIRE_SOURCE_URL=https://HOST/PATH
# OVELSPIRE_JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh dpkg-dev file
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake --preset package >/dev/null \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "$@"
cmake --build --preset package -j"${OVELSPIRE_JOBS:-$(nproc)}"
rm -f build/package/ovelspire_*.deb
(cd build/package && cpack -G DEB >/dev/null)
deb=$(ls build/package/ovelspire_*.deb)
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb"
else
  echo "lintian not installed: package not checked" >&2
fi
echo "$deb"
