#!/usr/bin/env python3
"""Writes resources/Scenes/Daily.json: 오늘의 초성, the daily set. Its word board (slots, tiles and
the two hint buttons) is the play scene's, from gen_game_scene; run this after changing either.
Usage: gen_daily_scene.py [OUT_DIR] (default: resources/Scenes)"""
from gen_game_scene import text, label, button, panel, word_slots, word_tiles, word_hints, hint_panel, write_scene

D = "DailyWindow"
top = [
    button("ButtonClose", [20, 30, 90, 90], "Images/UI/icon_close", "ClickClose", target=D, name_for_readers="나가기"),
    {"name": "TextDate", "rect": [120, 30, 480, 90], "text": text("오늘의 초성", 40, bold=True)},
]
# The top bar keeps to the top of a tall screen, as in the play scene; the puzzle stays centred.
for o in top:
    o["anchor"] = "top"

play = {"name": "PlayPanel", "rect": [0, 0, 720, 1180], "children": [
    {"name": "QuizTitle", "rect": [40, 150, 640, 50], "text": text("", 32, bold=True, wrap=False)},
    {"name": "Quest", "rect": [40, 210, 640, 180], "text": text("", 36)},
    {"name": "Onset", "rect": [40, 400, 640, 110], "text": text("", 64, color="#a3410f", bold=True, wrap=False)},
    {"name": "RightAnswer", "rect": [40, 520, 640, 80], "active": False,
     "text": text("", 40, color="#c0392b", bold=True, wrap=False)},
] + word_slots(D) + word_hints(D) + word_tiles(D) + [
    # The verdict's mark stands over the tiles, which have nothing more to offer, so that the
    # slots and the right answer after a miss stay in sight.
    {"name": "ResultMark", "rect": [220, 840, 280, 280], "active": False, "transition": "pop",
     "image": {"sprite": "Images/Chan2D/Sign_Okay", "blocks": False}},
]}

# Each square says right or wrong by its mark as well as by its colour; the black mark reads on
# the green and on the red alike.
squares = [{"name": "Square%d" % i, "rect": [75 + i * 95, 240, 80, 80], "fill": "#55b04fff",
            "children": [{"name": "Mark", "rect": [0, 0, 80, 80], "text": text("O", 56, color="#000000", bold=True,
                                                                                wrap=False)}]}
           for i in range(5)]
bars = []
for k in range(6):
    y = 470 + k * 54
    bars += [
        {"name": "Label%d" % k, "rect": [40, y, 80, 46], "text": text("%d/5" % k, 28, bold=True)},
        {"name": "Bar%d" % k, "rect": [130, y, 370, 46], "image": {"sprite": "Images/UI/bar_bg"}, "slider": {"value": 0},
         "children": [{"name": "Fill", "rect": [0, 0, 370, 46], "image": {"sprite": "Images/UI/bar_exp", "blocks": False}},
                      {"name": "Count", "rect": [380, 0, 80, 46], "text": text("0", 28, align="left")}]},
    ]
result = {"name": "ResultPanel", "rect": [0, 0, 720, 1180], "active": False, "children": [
    panel("Window", [60, 140, 600, 1000], [
        # Clear of the panel's rim at the top, the buttons clear of its frame at the bottom.
        {"name": "Title", "rect": [0, 38, 600, 72], "text": text("오늘의 결과", 48, color="#a3410f", bold=True)},
        {"name": "Score", "rect": [0, 110, 600, 120], "text": text("", 96, bold=True)},
    ] + squares + [
        {"name": "Statistics", "rect": [20, 345, 560, 60], "text": text("", 30, bold=True)},
        {"name": "DistributionTitle", "rect": [20, 415, 560, 44], "text": text("점수 분포", 28)},
    ] + bars + [
        {"name": "Reward", "rect": [20, 792, 560, 48], "text": text("", 28, color="#a3410f", bold=True)},
        button("ButtonShare", [40, 846, 250, 90], "Images/UI/button_green", "ClickShare", "결과 공유", 36, target=D,
               color="#ffffff"),
        button("ButtonMenu", [310, 846, 250, 90], "Images/UI/button_gray", "ClickClose", "메뉴로", 36, target=D,
               color="#ffffff"),
    ])]}

C, P, R = "Canvas/", "Canvas/PlayPanel/", "Canvas/ResultPanel/Window/"
fields = {
    "textDate": C + "TextDate", "playPanel": C + "PlayPanel",
    "textQuizTitle": P + "QuizTitle", "textQuest": P + "Quest", "textOnset": P + "Onset",
    "buttonAnswers": [P + "Slot%d" % i for i in range(7)],
    "buttonQuests": [P + "Tile%02d" % i for i in range(15)],
    "buttonAdHint": P + "ButtonAdHint", "buttonHintOneWord": P + "ButtonHintOneWord",
    "resultObject": P + "ResultMark", "textRightAnswer": P + "RightAnswer",
    "resultPanel": C + "ResultPanel", "textScore": R + "Score",
    "squares": [R + "Square%d" % i for i in range(5)],
    "textStatistics": R + "Statistics",
    "scoreBars": [R + "Bar%d" % k for k in range(6)],
    "textReward": R + "Reward",
    "hintPanel": "HintPanel",
    "utilController": "UtilController", "soundManager": "SoundManager",
    "adMobManager": "ADMobManager", "fireBaseManager": "FireBaseManager",
}
scene = {"objects": [
    {"include": "Services"},
    {"name": "Canvas", "rect": [0, 0, 720, 1280], "image": {"sprite": "Images/UI/bg_game"},
     "children": top + [play, result]},
    hint_panel(D),
    {"name": D, "behaviours": [{"class": "DailyController", "fields": fields}]},
]}

if __name__ == "__main__":
    write_scene("Daily", scene)
