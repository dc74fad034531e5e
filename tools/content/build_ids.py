#!/usr/bin/python3
"""The identifier lists the services look up by name (assets/ids/<Name>.json, each {"Ids": [...]})."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
IDS = os.path.join(ROOT, "assets", "ids")
sys.path.insert(0, HERE)

import build_sounds  # noqa: E402

LISTS = {
    "SoundIds": [a["id"] for a in build_sounds.sound_assets()],
    "SoundGroupIds": ["Music", "Effects", "Voices"],
    "ParticleIds": ["vfx_item_merge", "vfx_item_collect_special", "vfx_generic_item_explosion",
                    "vfx_darts_item_explosion", "vfx_fireworks_item_explosion", "vfx_fireworks_rocket_explosion",
                    "vfx_powerball_opening"],
    "PoolIds": ["tornado_particle", "dart_particle", "fireworks_particle"],
    "ViewIds": ["main", "game", "p_generic", "p_pause", "p_gamewin", "p_gamelose", "p_boosters", "p_perkbuy",
                "p_outoflife", "p_levelchest", "p_starchest", "p_dailygift", "p_coinschallenge", "p_weeklychallenge",
                "p_weeklychallenge_intro", "p_settings", "p_player_edition", "p_debugger", "p_apprating",
                "p_languages", "p_teaminfos", "p_startournament"],
    "StateIds": ["menu", "game", "success", "failed"],
}


def main():
    os.makedirs(IDS, exist_ok=True)
    for name, ids in LISTS.items():
        with open(os.path.join(IDS, name + ".json"), "w", encoding="utf-8") as f:
            f.write(json.dumps({"Ids": ids}, indent=2) + "\n")
    print(f"ids: {', '.join(LISTS)}")


if __name__ == "__main__":
    main()
