"""Writes every SVG source under assets/: atlas0 (menus, store, game over), atlas1 (run), images, icon."""

import os
import sys

import hud
import pirates
import sky
import things
import ui
from style import Svg


def sheet0():
    b = ui.button
    out = {
        "welcome_playButton": b(240, 96, "PLAY", max_size=42, icon="play"),
        "welcome_leadboardButton": b(240, 96, "LEADERBOARD", max_size=30),
        "storeButton": b(170, 64, "STORE"),
        "storeButtonNew": b(170, 64, "STORE", ribbon="NEW!"),
        "welcome_exitButton": b(130, 52, "EXIT"),
        "rateMeButton": b(150, 52, "RATE ME"),
        "moreGamesButton": b(170, 52, "MORE GAMES"),
        "leadboard_backButton": b(130, 52, "BACK"),
        # Staying is the answer the dialog hopes for: NO has the gold face, YES the quieter blue one.
        "yesExitGameButton": b(150, 60, "YES", face=ui.QUIET_FACE),
        "noExitGameButton": b(150, 60, "NO"),
        # The links, one caption size with room at both ends of MORE GAMES.
        "moreGamesExitButton": b(170, 52, "MORE GAMES", max_size=17, pad=20),
        "rateMeExitButton": b(150, 52, "RATE ME", max_size=17, pad=20),
        "selectButton": b(170, 60, "SELECT"),
        "unlockButton": b(170, 60, "UNLOCK", icon="unlock"),
        "startButton": b(170, 64, "START"),
        "activateEnabledButton": b(150, 50, "ACTIVATE", spacing=1),
        "activateDisabledButton": b(150, 50, "ACTIVATE", disabled=True, spacing=1),
        "activeButton": b(150, 50, "ACTIVE", icon="tick", face=ui.NAVY_FACE),
        # The game over's row: one caption size in the narrower face, LEADERBOARD's longer word included.
        "gameOver_mainButton": b(170, 60, "MAIN MENU", condensed=True, max_size=22),
        "gameOver_playAgainButton": b(190, 60, "PLAY AGAIN", condensed=True, max_size=22),
        "gameOver_leadboardButton": b(190, 60, "LEADERBOARD", condensed=True, max_size=22, pad=12),
        "nextButton": ui.arrow_button(80, 80, "next"),
        "prevButton": ui.arrow_button(80, 80, "prev"),
        "nextArrowOff": ui.arrow_button(80, 80, "next", off=True),
        "prevArrowOff": ui.arrow_button(80, 80, "prev", off=True),
        "storeNew": ui.store_new(),
        "padlock": ui.padlock_icon(),
        "padlockOpen": ui.padlock_icon(opened=True),
        "adCloseButton": ui.close_button(),
        "adWindow": sky.ad_window(),
        "storeSelected": ui.store_selected(),
        "leadboardTrophy": ui.trophy(),
        "coinConsum": ui.coin_consum(),
        "heartConsum": ui.heart(48, 44, True, 3),
        # The panel's pictures of the consumables a balance cannot pay for, in greys.
        "coinConsumLocked": ui.out_of_reach(ui.coin_consum()),
        "heartConsumLocked": ui.out_of_reach(ui.heart(48, 44, True, 3)),
        "item6Locked": ui.out_of_reach(things.coffee()),
        "item7Locked": ui.out_of_reach(things.mushroom_item()),
        "coinsPileRidotto": ui.coins_pile(False),
        "coinsPileRidottoChecked": ui.coins_pile(True),
        "dailyMissionCompleted": ui.mission_complete(),
        "eventBanana": ui.event_banana(),
        "welcome_title": ui.title_logo(440, 150, ["CAPTAIN", "BRACKWELL"], [32, 52]).render(),
        "welcome_hero": welcome_hero(),
        "exitPirate": ui.exit_pirate(lambda s: pirates.scaled_pirate(s, "Animation tre.", 6, 70, 66, 1.5)),
    }
    for n in range(1, 6):
        out["bonusDay%d" % n] = ui.bonus_day(n)
    out.update(pirates.locked_frames())
    return out


def welcome_hero():
    s = Svg(300, 250)
    s.add(pirates.scaled_pirate(s, "Animation tre.", 2, 0, 6, 2.5))
    return s.render()


def sheet1():
    out = {}
    out.update(pirates.frames())
    out.update(things.all_things())
    out.update({
        "pauseButton": ui.pause_button(),
        "heartAct": hud.heart(True),
        "heartDeAct": hud.heart(False),
        "diamondAct": hud.diamond(True),
        "diamondDeAct": hud.diamond(False),
        "soundOff": ui.sound_button(False),
    })
    for k in ("item6", "item7", "coin"):
        out[k + "PowAct"] = hud.pow_icon(k, True)
        out[k + "PowDeAct"] = hud.pow_icon(k, False)
    for t in range(4):
        out["soundOn%04d" % (t + 1)] = ui.sound_button(True, t)
    return out


def write_dir(d, items):
    os.makedirs(d, exist_ok=True)
    for old in os.listdir(d):
        if old.endswith(".svg") and old[:-4] not in items:
            os.remove(os.path.join(d, old))
    for name in sorted(items):
        p = os.path.join(d, name + ".svg")
        data = items[name]
        if not os.path.exists(p) or open(p, encoding="utf-8").read() != data:
            with open(p, "w", encoding="utf-8", newline="\n") as fh:
                fh.write(data)


def main(root):
    a = os.path.join(root, "assets")
    write_dir(os.path.join(a, "atlas0"), sheet0())
    write_dir(os.path.join(a, "atlas1"), sheet1())
    images = sky.all_images()
    images["ParticleTexture"] = things.particle_texture()
    images.update(things.item_outlines(things.all_things()))
    images["fallSmoke"] = things.fall_smoke()
    images["auraSpeed"] = things.hero_aura(things.GOLD, "auraSpeed")
    images["auraPull"] = things.hero_ring(things.LEAF, "auraPull")
    write_dir(os.path.join(a, "images"), images)
    write_dir(os.path.join(a, "icon"), {"brackwell": sky.icon_svg()})


if __name__ == "__main__":
    main(sys.argv[1])
