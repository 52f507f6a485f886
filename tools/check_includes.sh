#!/usr/bin/env bash
# The include rule of the code base, checked on every quoted #include line:
#
#   engine/    includes no game/, platform/ or app/ header
#   game/      includes no platform/ or app/ header
#   game/ folders, each reading only the folders listed for it (and itself):
#     core      nothing of the game: it is the floor (phase flags, store keys, theme, kick
#               economy, notifications, the class-wide instance helpers)
#     support   core
#     movement  core support
#     ui        core support
#     combat    core support movement ui
#     player    core support movement ui combat
#     finale    core support movement ui combat player
#     track     core support movement ui combat player finale
#   game/register_game_types.cpp (the top of game/) may include every game folder.
#
# A lower folder that must reach a higher one is handed a value or subscribes to a
# notification instead (the HUD to the game manager's, the player to the time scaler's).
# Prints each breach as file:line and exits 1 when there is any.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [core]=""
  [support]="core"
  [movement]="core support"
  [ui]="core support"
  [combat]="core support movement ui"
  [player]="core support movement ui combat"
  [finale]="core support movement ui combat player"
  [track]="core support movement ui combat player finale"
)

breaches=0
breach() {
  echo "$1: $2" >&2
  breaches=$((breaches + 1))
}

while IFS=: read -r file line text; do
  target=${text#*\"}
  target=${target%%\"*}
  layer=${file%%/*}
  case "$layer/$target" in
    engine/game/* | engine/platform/* | engine/app/*)
      breach "$file:$line" "includes \"$target\"; engine/ includes nothing of game/, platform/ or app/" ;;
    game/platform/* | game/app/*)
      breach "$file:$line" "includes \"$target\"; game/ includes nothing of platform/ or app/" ;;
  esac
  [ "$layer" = game ] || continue
  [[ "$target" == game/*/* ]] || continue
  rest=${file#game/}
  [[ "$rest" == */* ]] || continue  # the top of game/ registers every folder
  from=${rest%%/*}
  to=${target#game/}
  to=${to%%/*}
  [ "$from" = "$to" ] && continue
  if [ -z "${allowed[$from]+set}" ]; then
    breach "$file:$line" "game/$from/ is not in the include rule; add it to tools/check_includes.sh"
    continue
  fi
  case " ${allowed[$from]} " in
    *" $to "*) ;;
    *) if [ -z "${allowed[$from]}" ]; then
         breach "$file:$line" "includes \"$target\"; game/$from/ is the floor and includes no other game folder"
       else
         breach "$file:$line" "includes \"$target\"; game/$from/ may include only game/{${allowed[$from]// /,}} besides itself"
       fi ;;
  esac
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' engine game || true)

if [ "$breaches" -gt 0 ]; then
  echo "check_includes: $breaches include(s) break the rule at the top of tools/check_includes.sh" >&2
  exit 1
fi
echo "check_includes: engine/ and game/ keep the include rule"
