# Sourced by run.sh and test.sh: installs the Debian packages the build needs, once.
QV_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang lld
  libxcb-xtest0-dev libxcb-damage0-dev
  qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-svg-dev libqt6opengl6-dev qt6-qpa-plugins
  qcoro-qt6-dev nlohmann-json3-dev libsimdjson-dev libssl-dev openssl libmpv-dev libqpdf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-noto-cjk iproute2 util-linux poppler-utils qt6-translations-l10n
)

qv_ensure_deps() {
  local missing=()
  for p in "${QV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
