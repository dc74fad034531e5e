#!/usr/bin/python3
"""Synthesizes every sound effect (assets/sounds/<id>.ogg) and the music loop (assets/music/) with sox."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SOUNDS = os.path.join(ROOT, "assets", "sounds")
MUSIC = os.path.join(ROOT, "assets", "music")
RATE = "22050"

# Each effect: a list of parts played one after the other; each part is the arguments after
# "sox -n <part>.wav" (synth and effects).
EFFECTS = {
    "sfx_click_generic": [["synth", "0.06", "sine", "1400-900", "fade", "0", "0.06", "0.05", "gain", "-8"]],
    "sfx_click_light": [["synth", "0.04", "sine", "2100-1700", "fade", "0", "0.04", "0.035", "gain", "-12"]],
    "sfx_click_error": [["synth", "0.09", "square", "220", "lowpass", "1500", "fade", "0", "0.09", "0.02", "gain", "-16"],
                        ["synth", "0.16", "square", "160", "lowpass", "1200", "fade", "0", "0.16", "0.08", "gain", "-16"]],
    "sfx_click_toggle": [["synth", "0.07", "triangle", "800-1400", "fade", "0", "0.07", "0.04", "gain", "-8"]],
    "sfx_click_perk": [["synth", "0.18", "sine", "600-1500", "sine", "900-2200", "fade", "0", "0.18", "0.1", "gain", "-10"]],
    "sfx_item_pick": [["synth", "0.12", "pluck", "660", "fade", "0", "0.12", "0.08", "gain", "-6"]],
    "sfx_item_drop": [["synth", "0.14", "sine", "700-280", "fade", "0", "0.14", "0.1", "gain", "-8"]],
    "sfx_item_collect_special": [["synth", "0.09", "pluck", "1047", "gain", "-6"], ["synth", "0.09", "pluck", "1319", "gain", "-6"],
                                 ["synth", "0.3", "pluck", "1568", "fade", "0", "0.3", "0.25", "gain", "-6", "reverb", "30"]],
    "sfx_star_collect": [["synth", "0.28", "sine", "1800-2700", "sine", "2400-3600", "tremolo", "30", "60",
                          "fade", "0", "0.28", "0.2", "gain", "-14"]],
    "sfx_magnetic_field": [["synth", "1.2", "sine", "110", "sine", "113", "square", "55", "lowpass", "600",
                            "tremolo", "8", "50", "fade", "0.15", "1.2", "0.4", "gain", "-12"]],
    "sfx_tornado": [["synth", "2.6", "brownnoise", "lowpass", "900", "tremolo", "3", "60", "fade", "0.5", "2.6", "0.9",
                     "gain", "-4"]],
    "sfx_boxing_glove_punch": [["synth", "0.28", "brownnoise", "synth", "0.28", "sine", "mix", "90-40", "lowpass", "500",
                                "fade", "0", "0.28", "0.24", "gain", "-2"]],
    "sfx_ice_freezing": [["synth", "0.9", "whitenoise", "highpass", "3500", "tremolo", "18", "70",
                          "fade", "0.05", "0.9", "0.6", "gain", "-18"]],
    "sfx_fireworks_explosion": [["synth", "0.7", "pinknoise", "lowpass", "2500", "fade", "0", "0.7", "0.65",
                                 "reverb", "50", "gain", "-8"]],
    "sfx_powerball_opening": [["synth", "0.5", "sine", "300-1200", "sine", "450-1800", "fade", "0", "0.5", "0.3",
                               "reverb", "40", "gain", "-10"]],
    "sfx_generic_item_explosion": [["synth", "0.25", "pinknoise", "lowpass", "1800", "fade", "0", "0.25", "0.22",
                                    "gain", "-8"]],
    "sfx_jingle_mini_success": [["synth", "0.12", "pluck", "523", "gain", "-6"], ["synth", "0.12", "pluck", "659", "gain", "-6"],
                                ["synth", "0.12", "pluck", "784", "gain", "-6"],
                                ["synth", "0.5", "pluck", "1047", "pluck", "1319", "fade", "0", "0.5", "0.4", "gain", "-8",
                                 "reverb", "40"]],
    "sfx_gain_coins": [["synth", "0.07", "sine", "1319", "gain", "-10"],
                       ["synth", "0.25", "sine", "1760", "fade", "0", "0.25", "0.22", "gain", "-10"]],
    "sfx_gain_progress": [["synth", "0.3", "triangle", "400-900", "fade", "0", "0.3", "0.12", "gain", "-10"]],
    "sfx_particle_coins": [["synth", "0.09", "sine", "2100", "sine", "2640", "fade", "0", "0.09", "0.08", "gain", "-14"]],
    "sfx_particle_pop": [["synth", "0.06", "sine", "900-200", "fade", "0", "0.06", "0.04", "gain", "-8"]],
    "sfx_rocket_fly": [["synth", "0.8", "whitenoise", "synth", "0.8", "sine", "mix", "200-800", "bandpass", "1200", "800",
                        "fade", "0.05", "0.8", "0.3", "gain", "-10"]],
}

# A calm loop: a pentatonic melody in plucks over a soft pad, 4 chords of 4 s.
CHORDS = [("A3", "C4", "E4"), ("F3", "A3", "C4"), ("C3", "E3", "G3"), ("G3", "B3", "D4")]
MELODY = ["E5", "G5", "A5", "C6", "A5", "G5", "E5", "D5", "C5", "D5", "E5", "G5", "E5", "D5", "C5", "A4",
          "G4", "C5", "E5", "G5", "E5", "C5", "D5", "E5", "D5", "G5", "B4", "D5", "G4", "B4", "D5", "E5"]
BEAT = 0.5

# Peak level of each clip in dB (default -3): the harsh or frequent ones sit lower.
LEVELS = {"sfx_click_error": -9, "sfx_click_light": -7, "sfx_particle_coins": -8, "sfx_particle_pop": -8,
          "sfx_ice_freezing": -6, "sfx_magnetic_field": -6}
# How many copies of a clip may play at once (default 1).
MAX_SOURCES = {"sfx_particle_coins": 4, "sfx_particle_pop": 4, "sfx_item_pick": 2, "sfx_item_drop": 2,
               "sfx_generic_item_explosion": 4, "sfx_fireworks_explosion": 3, "sfx_star_collect": 3}
MUSIC_ID = "sfx_music"


def sox(*args):
    subprocess.run(["sox", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def effect(name, parts, tmp):
    files = []
    for k, part in enumerate(parts):
        f = os.path.join(tmp, f"{name}_{k}.wav")
        sox("-n", "-r", RATE, "-c", "1", f, *part)
        files.append(f)
    out = os.path.join(SOUNDS, name + ".ogg")
    sox(*files, "-C", "2", out, "norm", str(LEVELS.get(name, -3)))
    return out


def music(tmp):
    pad_files = []
    for k, chord in enumerate(CHORDS):
        f = os.path.join(tmp, f"pad{k}.wav")
        sox("-n", "-r", "44100", "-c", "1", f, "synth", "4", *sum((["sine", n] for n in chord), []),
            "lowpass", "1200", "tremolo", "0.5", "20", "fade", "0.4", "4", "0.4", "gain", "-18")
        pad_files.append(f)
    pad = os.path.join(tmp, "pad.wav")
    sox(*pad_files, pad)
    notes = []
    for k, n in enumerate(MELODY):
        f = os.path.join(tmp, f"m{k}.wav")
        sox("-n", "-r", "44100", "-c", "1", f, "synth", str(BEAT), "pluck", n, "fade", "0", str(BEAT), str(BEAT * 0.7),
            "gain", "-14")
        notes.append(f)
    mel = os.path.join(tmp, "mel.wav")
    sox(*notes, mel, "reverb", "45", "echo", "0.8", "0.7", "250", "0.25")
    out = os.path.join(MUSIC, MUSIC_ID + ".ogg")
    sox("-m", pad, mel, "-C", "1", out, "trim", "0", "16", "norm", "-4")
    return out


def sound_assets():
    """The sound list the sound manager is built from: one record per clip."""
    out = [{"id": name, "clip": f"sounds/{name}.ogg", "soundGroup": "Effects", "volume": 1.0, "loop": False,
            "maxSources": MAX_SOURCES.get(name, 1)} for name in EFFECTS]
    out.append({"id": MUSIC_ID, "clip": f"music/{MUSIC_ID}.ogg", "soundGroup": "Music", "volume": 0.6, "loop": True,
                "maxSources": 1})
    return out


def write_list():
    import json
    with open(os.path.join(SOUNDS, "sounds.json"), "w", encoding="utf-8") as f:
        f.write('{\n  "sounds": [\n' + ",\n".join("    " + json.dumps(a) for a in sound_assets()) + "\n  ]\n}\n")


def main(argv):
    if not shutil.which("sox"):
        sys.exit("build_sounds: sox is missing (tools/content/install-deps)")
    os.makedirs(SOUNDS, exist_ok=True)
    os.makedirs(MUSIC, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, parts in EFFECTS.items():
            effect(name, parts, tmp)
        music(tmp)
    write_list()
    print(f"sounds: {len(EFFECTS)} effects and 1 music loop")


if __name__ == "__main__":
    main(sys.argv[1:])
