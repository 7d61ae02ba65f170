#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking Lumivane need.
# Only what is missing is installed; a machine that has everything is left as it is.
#
#   scripts/setup.sh          the packages of the normal build, its tests and checks
#   scripts/setup.sh --fuzz   those and the compiler of the fuzz build (clang 16 with its
#                             sanitizer and libFuzzer runtimes)
set -euo pipefail

fuzz=0
for argument in "$@"; do
  case $argument in
    --fuzz) fuzz=1 ;;
    *) echo "setup: unknown option $argument (known: --fuzz)" >&2; exit 2 ;;
  esac
done

packages=(
  # toolchain and build
  build-essential cmake ninja-build ccache pkg-config git lld
  # the layout and argument-comment checks
  clang-format clang-tidy
  # libraries of the system
  libxml2-dev libxslt1-dev libtidy-dev libminizip-dev zlib1g-dev libdeflate-dev
  libboost-dev libboost-regex-dev libboost-math-dev
  libjpeg-dev libpng-dev libicu-dev libssl-dev libcurl4-openssl-dev uuid-dev
  libfontconfig1-dev libfreetype-dev libharfbuzz-dev fonts-dejavu-core
  # a fallback font with Chinese and Japanese glyphs (DejaVu covers Hebrew and Arabic), which
  # the tests of text in those scripts draw with
  fonts-droid-fallback
  # user-interface layers
  qt6-base-dev libxcb1-dev libgumbo-dev liblitehtml-dev duktape-dev libuemf-dev
  # the program on a desktop: Qt's window-system plugins, the desktop's opener and mailer
  qt6-qpa-plugins xdg-utils
  # a real X server for the program's smoke test on the xcb platform, and for the tests of
  # placement and window-manager hints a window manager, real input and the window reader
  xvfb xauth openbox xdotool wmctrl x11-utils
  # the screen reader's side of the tests (scripts/on_bus.sh): a private session bus, the
  # desktop's accessibility bus and registry it starts, and pyatspi, the reader's library
  dbus-bin dbus-daemon at-spi2-core python3-pyatspi
  # the desktop installation's checks: its entry is validated, and a desktop's MIME
  # database with GLib's reader names its files
  desktop-file-utils shared-mime-info libglib2.0-bin
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xsltproc libxml2-utils tidy zip unzip uuid-runtime openssl python3 libmuparser-dev
  # outside references the tests check pictures, pages, parsed HTML and rich text against
  poppler-utils python3-html5lib python3-pil python3-xlib pngcheck libwmf-bin fonts-urw-base35 emf2svg unrtf
  # readers of other programs for what the program writes: the team's vCards, Word files,
  # a browser for saved pages and web archives, and the office suite headless for Word and
  # PowerPoint files (the two smallest packages that convert them: about 40 s to install)
  python3-vobject python3-docx chromium libreoffice-writer-nogui libreoffice-impress-nogui
  # the spelling engine, its American dictionary, and its command line as the tests' reference
  libhunspell-dev hunspell-en-us hunspell
)
if [ "$fuzz" -eq 1 ]; then
  # The fuzz build: clang 16 takes the C++20 the sources use (aggregates built with
  # parentheses, ranges over libstdc++ 12), with libFuzzer and the sanitizers' runtimes.
  packages+=(clang-16 libclang-rt-16-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=sudo
  else
    echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
    echo "setup: run this script as root (or install sudo)" >&2
    exit 1
  fi
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
