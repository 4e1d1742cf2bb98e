# Shared by the scripts, which source it from the project's root. All that it prints goes to standard error.

# Installs those of the given Debian packages that are missing.
install_packages() {
  local package missing=() as_root=()
  for package in "$@"; do
    [[ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" == installed ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  echo "Installing ${missing[*]}" >&2
  ((EUID == 0)) || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq >&2
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Runs a command, and shows its output only if it fails.
quietly() {
  local output
  output=$("$@" 2>&1) || {
    echo "$output" >&2
    return 1
  }
}

# configure PRESET: installs what the preset needs and makes its build folder.
configure() {
  local preset=$1 packages=(g++ cmake ninja-build libcli11-dev libtomlplusplus-dev googletest)
  [[ "$preset" == powerpc ]] && packages+=(g++-powerpc-linux-gnu qemu-user)
  install_packages "${packages[@]}"
  if [[ ! -f "build/$preset/build.ninja" ]]; then
    echo "Building in build/$preset; the first time takes a while" >&2
    quietly cmake --preset "$preset"
  fi
}

# build PRESET [TARGET...]
build() {
  configure "$1"
  quietly cmake --build --preset "$1" --target "${2:-all}" "${@:3}"
}
