#!/usr/bin/env python3
"""Writes resources/Scenes/Game.json: the play scene's layout is regular (15 tiles, 7 slots, 4
choices), so it is generated rather than written by hand. Run it after changing the layout.
Usage: gen_game_scene.py [OUT_DIR] (default: resources/Scenes)"""
import json, os, sys

BROWN = "#5a3d2b"
def text(value, size, color=BROWN, align="center", valign="middle", bold=False, wrap=True):
    return {"value": value, "size": size, "color": color, "align": align, "valign": valign,
            "bold": bold, "wrap": wrap}

def label(rect, value, size, **kw):
    return {"name": "Text", "rect": rect, "text": text(value, size, **kw)}

def button(name, rect, sprite, handler, caption="", size=32, arg=None, target="GameWindow", color=BROWN,
           name_for_readers=None, on_face=False, detail_for_readers=None):
    b = {"target": target, "handler": handler}
    if arg is not None: b["arg"] = arg
    # What a screen reader calls the button while it shows no text.
    if name_for_readers is not None: b["label"] = name_for_readers
    # What a screen reader hears after the text it shows.
    if detail_for_readers is not None: b["detail"] = detail_for_readers
    w, h = rect[2], rect[3]
    # A long label keeps to the pill's face: clear of its rounded ends, under the highlight line
    # (to 18% of the height) and above the shadow (from 80%).
    inner = [32, round(0.18 * h), w - 64, round(0.80 * h) - round(0.18 * h)] if on_face else [0, 0, w, h]
    return {"name": name, "rect": rect, "image": {"sprite": sprite}, "button": b,
            "children": [label(inner, caption, size, color=color)]}

def panel(name, rect, children, active=True, sprite="Images/UI/panel"):
    # A window pops open each time it is shown, and fades out when it closes.
    return {"name": name, "rect": rect, "active": active, "transition": "pop", "image": {"sprite": sprite},
            "children": children}

# Every pressable element is at least 88 units on each side: 44 CSS px, a thumb's width, on a
# phone 360 px wide.
W = "GameWindow"
top = [
    button("ButtonClose", [20, 30, 90, 90], "Images/UI/icon_close", "ClickCloseWindow", name_for_readers="나가기"),
    {"name": "StageText", "rect": [120, 30, 200, 90], "text": text("[1-1]", 40, bold=True, align="left")},
    {"name": "GoldIcon", "rect": [330, 45, 60, 60], "image": {"sprite": "Images/UI/icon_gold"}},
    {"name": "GoldText", "rect": [398, 40, 120, 70], "text": text("0", 38, bold=True, align="left")},
    {"name": "GoldLevelUp", "rect": [520, 50, 50, 50], "active": False, "image": {"sprite": "Images/UI/icon_upgrade"}},
    button("ButtonShare", [610, 30, 90, 90], "Images/UI/icon_share", "ClickShare", name_for_readers="공유"),
    {"name": "ExpIcon", "rect": [20, 150, 64, 64], "image": {"sprite": "Images/UI/icon_exp"}},
    {"name": "ExpSlider", "rect": [92, 160, 608, 46], "image": {"sprite": "Images/UI/bar_bg"}, "slider": {"value": 0},
     "children": [{"name": "Fill", "rect": [0, 0, 608, 46], "image": {"sprite": "Images/UI/bar_exp", "blocks": False}},
                  {"name": "TextValue", "rect": [0, 0, 608, 46], "text": text("0 / 100", 28, bold=True)}]},
    {"name": "ImageTimer", "rect": [24, 222, 56, 56], "image": {"sprite": "Images/UI/icon_timer"}},
    {"name": "SliderTimer", "rect": [92, 236, 608, 28], "image": {"sprite": "Images/UI/bar_bg"}, "slider": {"value": 1},
     "children": [{"name": "Fill", "rect": [0, 0, 608, 28],
                   "image": {"sprite": "Images/SliderBar/slider_horizontal_foreground_theme10", "blocks": False}}]},
]

# The top bar keeps to the top of a tall screen; the questions stay centred.
for o in top:
    o["anchor"] = "top"

# The word board: seven answer slots and fifteen syllable tiles, also laid out by the daily set.
def word_slots(target=W):
    return [button("Slot%d" % i, [38 + i * 92, 618, 88, 88], "Images/buttons/tileYellow_25", "ButtonClickAnswer", "", 44,
                   arg=i, target=target, name_for_readers="빈 칸 %d" % (i + 1), detail_for_readers="칸 %d" % (i + 1))
            for i in range(7)]

def word_tiles(target=W):
    tiles = [button("Tile%02d" % i, [40 + (i % 5) * 130, 815 + (i // 5) * 115, 120, 100], "Images/buttons/tileYellow_25",
                    "ButtonClickQuest0", "", 44, arg=i, target=target) for i in range(15)]
    # The one-syllable hint marks its tile with a shape as well as the red label, drawn under the label.
    for t in tiles:
        t["children"].insert(0, {"name": "HintMark", "rect": [14, 4, 92, 92], "active": False,
                                 "image": {"sprite": "Images/buttons/hint_mark", "blocks": False}})
    return tiles

def word_hints(target=W):
    hints = [button("ButtonAdHint", [40, 714, 420, 88], "Images/UI/button_blue", "ButtonClickHint0", "", 28, color="#ffffff",
                   target=target, on_face=True),
            button("ButtonHintOneWord", [480, 714, 200, 88], "Images/UI/button_orange", "ButtonClickHintOnset", "한 글자 힌트", 28,
                   color="#ffffff", target=target)]
    # The label keeps the size it had on the shorter button.
    hints[1]["children"][0]["rect"] = [0, 8, 200, 72]
    return hints

slots = word_slots()
tiles = word_tiles()
type0 = {"name": "GameType0", "rect": [0, 0, 720, 1180], "children": [
    {"name": "StageInfo", "rect": [30, 290, 160, 50], "text": text("[1판]", 32, bold=True, align="left")},
    {"name": "QuizTitle", "rect": [190, 290, 500, 50], "text": text("", 30, align="right", wrap=False)},
    {"name": "Quest", "rect": [40, 350, 640, 150], "text": text("", 34)},
    {"name": "Onset", "rect": [40, 505, 640, 100], "text": text("", 64, color="#a3410f", bold=True, wrap=False)},
] + slots + word_hints() + tiles}

choices = [button("Choice%d" % i, [60, 808 + i * 94, 600, 88], "Images/UI/button_green", "ButtonClickQuest1", "", 30, arg=i, color="#ffffff")
           for i in range(4)]
type1 = {"name": "GameType1", "rect": [0, 0, 720, 1180], "active": False, "children": [
    {"name": "Picture", "rect": [190, 286, 340, 255], "image": {"sprite": ""}},
    {"name": "Quest", "rect": [40, 550, 640, 156], "text": text("", 34)},
    button("ButtonAdHint", [60, 712, 600, 88], "Images/UI/button_blue", "ButtonClickHint1", "", 28, color="#ffffff",
           on_face=True),
] + choices}

type2 = {"name": "GameType2", "rect": [0, 0, 720, 1180], "active": False, "children": [
    {"name": "Picture", "rect": [170, 290, 380, 285], "image": {"sprite": ""}},
    {"name": "Quest", "rect": [40, 590, 640, 210], "text": text("", 36)},
    button("ButtonAdHint", [60, 808, 600, 88], "Images/UI/button_blue", "ButtonClickHint2", "", 28, color="#ffffff",
           on_face=True),
    {"name": "ButtonO", "rect": [110, 905, 220, 220], "image": {"sprite": "Images/UI/face_o"},
     "button": {"target": W, "handler": "ButtonClickQuest2", "arg": 0, "label": "O 맞아요"}},
    {"name": "ButtonX", "rect": [390, 905, 220, 220], "image": {"sprite": "Images/UI/face_x"},
     "button": {"target": W, "handler": "ButtonClickQuest2", "arg": 1, "label": "X 아니에요"}},
]}

flying = [
    # The verdict's mark: play places it by the question's kind, clear of the question and the answer.
    {"name": "ResultMark", "rect": [220, 840, 280, 280], "active": False, "transition": "pop",
     "image": {"sprite": "Images/Chan2D/Sign_Okay", "blocks": False}},
    {"name": "ExpTween", "rect": [325, 498, 70, 70], "active": False, "image": {"sprite": "Images/UI/icon_exp", "blocks": False},
     "children": [{"name": "ImageDouble", "rect": [40, -16, 50, 36], "active": False, "fill": "#e0662bff",
                   "children": [label([0, 0, 50, 36], "x2", 24, color="#ffffff", bold=True)]}]},
    {"name": "GoldTween", "rect": [610, 315, 60, 60], "active": False, "image": {"sprite": "Images/UI/icon_gold", "blocks": False},
     "children": [{"name": "TextGold", "rect": [0, 60, 60, 30], "text": text("", 22)}]},
]
# The rewards fly into the top bar's icons, so they keep to the top with it.
for o in flying[1:]:
    o["anchor"] = "top"

dim = "#2b211899"
levelup = {"name": "LevelUpPanel", "rect": [0, 0, 720, 1280], "active": False, "fill": dim, "transition": "fade", "children": [
    panel("Window", [80, 260, 560, 720], [
        {"name": "Title", "rect": [0, 30, 560, 80], "text": text("레벨 업!", 56, color="#a3410f", bold=True)},
        {"name": "TextLevelup", "rect": [30, 470, 500, 110], "text": text("", 34, bold=True)},
        button("ButtonClose", [130, 572, 300, 90], "Images/UI/button_green", "ClickCloseLevelUpWindow", "확인", 36, color="#ffffff"),
    ])]}
# A revealed hint too long to be read on its button opens here, over the board (hint_panel).
def hint_panel(target=W):
    return {"name": "HintPanel", "rect": [0, 0, 720, 1280], "active": False, "fill": dim, "children": [
        panel("Window", [60, 300, 600, 560], [
            {"name": "Title", "rect": [0, 24, 600, 80], "text": text("힌트", 48, color="#a3410f", bold=True)},
            {"name": "HintText", "rect": [40, 120, 520, 290], "text": text("", 36)},
            button("ButtonClose", [170, 420, 260, 90], "Images/UI/button_green", "ClickCloseHintPanel", "닫기", 36,
                   target=target, color="#ffffff"),
        ])]}

# The 3D character over the level-up window, performing the motion the new level unlocks.
levelchar = {"name": "LevelUpChar", "rect": [200, 372, 320, 356], "active": False, "animator": {"params": {"motionNo": 1}},
             "character": {"model": "Models/character.json"}}

R = "ResultController"
def result_panel(name, title, lines, extra=None, active=False, more=()):
    # The title clear of the panel's rim, as the buttons are of its frame.
    kids = [{"name": "Title", "rect": [0, 32, 520, 76], "text": text(title, 48, color="#a3410f", bold=True)},
            {"name": "Lines", "rect": [20, 390, 480, 160], "text": text(lines, 32)}]
    if extra: kids.insert(1, extra)
    kids += list(more)
    return {"name": name, "rect": [0, 0, 520, 560], "active": active, "children": kids}

result = {"name": "ResultWindow", "rect": [0, 0, 720, 1280], "active": False, "fill": dim, "transition": "fade", "children": [
    panel("Window", [100, 240, 520, 720], [
        result_panel("ResultWin", "스테이지 클리어!", "다음 판으로 갈까요?",
                     {"name": "ImageStageClear0", "rect": [150, 105, 220, 220], "image": {"sprite": "Images/Character/charimg_000"}},
                     # What the stage paid, filled in when the window opens.
                     more=[{"name": "Reward", "rect": [20, 330, 480, 56], "text": text("", 34, color="#a3410f", bold=True)}]),
        result_panel("ResultLose", "아쉬워요", "한 번 더 도전할까요?"),
        result_panel("ResultChance", "찬스!", "광고를 보면 다음 판의/n경험치가 두 배!".replace("/n", "\n"),
                     {"name": "Icon", "rect": [190, 130, 140, 140], "image": {"sprite": "Images/UI/icon_video"}}),
        result_panel("ResultReview", "재미있으세요?", "리뷰를 남겨 주시면/n큰 힘이 돼요".replace("/n", "\n"),
                     {"name": "Icon", "rect": [190, 130, 140, 140], "image": {"sprite": "Images/UI/icon_exp"}}),
        button("ButtonYes", [40, 566, 210, 90], "Images/UI/button_green", "ClickYes", "예", 36, target=R, color="#ffffff"),
        button("ButtonNo", [270, 566, 210, 90], "Images/UI/button_gray", "ClickNo", "아니요", 36, target=R, color="#ffffff"),
    ])]}

P = "PopupController"
popup = {"name": "PopupWindow", "rect": [0, 0, 720, 1280], "active": False, "fill": dim, "transition": "fade", "children": [
    panel("Window", [80, 380, 560, 480], [
        {"name": "Text0", "rect": [30, 40, 500, 70], "text": text("", 38, bold=True)},
        {"name": "Text1", "rect": [30, 130, 500, 80], "text": text("", 30)},
        {"name": "Text2", "rect": [30, 220, 500, 80], "text": text("", 30)},
        button("ButtonYes", [40, 350, 220, 90], "Images/UI/button_green", "ClickYes", "예", 36, target=P, color="#ffffff"),
        button("ButtonNo", [300, 350, 220, 90], "Images/UI/button_gray", "ClickNo", "아니요", 36, target=P, color="#ffffff"),
        button("ButtonOK", [170, 350, 220, 90], "Images/UI/button_green", "ClickOK", "확인", 36, target=P, color="#ffffff"),
    ])]}

C = "Canvas/"
G0, G1, G2 = C + "GameType0/", C + "GameType1/", C + "GameType2/"
fields = {
    "resultWindowController": R, "popupWindowController": P,
    "GameType0": C + "GameType0", "GameType1": C + "GameType1", "GameType2": C + "GameType2",
    "textQuizTitle": G0 + "QuizTitle", "textStageInfo": G0 + "StageInfo",
    "resultObject": C + "ResultMark", "goldText": C + "GoldText", "goldLevelUp": C + "GoldLevelUp",
    "stageText": C + "StageText", "expSlider": C + "ExpSlider",
    "goldImageTween": C + "GoldTween", "expImageTween": C + "ExpTween",
    "levelUpPanel": "LevelUpPanel", "levelUpChar": "LevelUpChar", "textLevelup": "LevelUpPanel/Window/TextLevelup",
    "sliderTimer": C + "SliderTimer", "imageTimer": C + "ImageTimer",
    "textOnset": G0 + "Onset", "textQuest0": G0 + "Quest", "buttonAdHint0": G0 + "ButtonAdHint",
    "buttonQuests0": [G0 + "Tile%02d" % i for i in range(15)],
    "buttonAnswers0": [G0 + "Slot%d" % i for i in range(7)],
    "buttonHintOneWord0": G0 + "ButtonHintOneWord",
    "imageQuest1": G1 + "Picture", "textQuest1": G1 + "Quest", "buttonAdHint1": G1 + "ButtonAdHint",
    "buttonQuests1": [G1 + "Choice%d" % i for i in range(4)],
    "imageQuest2": G2 + "Picture", "textQuest2": G2 + "Quest", "buttonAdHint2": G2 + "ButtonAdHint",
    "buttonQuests2": [G2 + "ButtonO", G2 + "ButtonX"],
    "hintPanel": "HintPanel",
}
scene = {"objects": [
    {"include": "Services"},
    {"name": "Canvas", "rect": [0, 0, 720, 1280], "image": {"sprite": "Images/UI/bg_game"},
     "children": top + [type0, type1, type2] + flying},
    hint_panel(), levelup, levelchar, result, popup,
    {"name": W, "behaviours": [{"class": "GameWindowController", "fields": fields}, {"class": "PlayKeys"}]},
    {"name": R, "behaviours": [{"class": "ResultWindowController", "fields": {
        "gameWindowController": W, "resultWindow": "ResultWindow", "resultWin": "ResultWindow/Window/ResultWin",
        "resultLose": "ResultWindow/Window/ResultLose", "resultChance": "ResultWindow/Window/ResultChance",
        "resultReview": "ResultWindow/Window/ResultReview"}}]},
    {"name": P, "behaviours": [{"class": "PopupWindowController", "fields": {
        "gameWindowController": W, "popupWindow": "PopupWindow"}}]},
]}

def write_scene(name, scene):
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "Scenes")
    with open(os.path.join(out_dir, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")

if __name__ == "__main__":
    write_scene("Game", scene)
