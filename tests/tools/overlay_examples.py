"""Prints the host page's state payloads of the documented examples, one per line, as Python's
json.dumps writes them: the menu, the first question of level 1 (with the drawn option order),
and the summary after level 1 with three right answers of four."""

import json


def payload(**values):
    base = {
        "menuVisible": False,
        "hudVisible": False,
        "modalVisible": False,
        "blockPointer": False,
        "leftLines": [],
        "rightLines": [],
        "centerLine": "",
        "contentBlocks": [],
        "toastText": "",
        "modalKicker": "",
        "modalTitle": "",
        "modalBody": "",
        "modalLines": [],
        "primaryAction": "",
        "primaryLabel": "",
        "secondaryAction": "",
        "secondaryLabel": "",
        "textSize": "normal",
        "practiceResume": False,
        "practiceLength": 12,
    }
    base.update(values)
    return base


def block(x, y, w, h, text, padding_x, padding_y, line_height):
    return {
        "x": x, "y": y, "w": w, "h": h, "text": text,
        "fontSize": 49, "fontWeight": 800, "color": "#34322c",
        "paddingX": padding_x, "paddingY": padding_y, "lineHeight": line_height,
    }


MENU = payload(menuVisible=True, blockPointer=True)

FIRST_QUESTION = payload(
    hudVisible=True,
    leftLines=["단계 1", "문항 1 / 4"],
    rightLines=["점수 0"],
    centerLine="가장 알맞은 방법을 골라 주세요.",
    contentBlocks=[
        block(188, 158, 1064, 224, "약을 먹어야 하는데 자꾸 잊어버립니다. 어떻게 하면 좋을까요?",
              16, 10, 1.25),
        block(160, 436, 1120, 126, "약을 서랍에 넣어 둔다", 14, 8, 1.15),
        block(160, 586, 1120, 126, "식탁 위 잘 보이는 곳에 약을 두고 밥 먹은 뒤 바로 먹는다",
              14, 8, 1.15),
        block(160, 736, 1120, 126, "아플 때만 먹는다", 14, 8, 1.15),
    ],
)

LEVEL_SUMMARY = payload(
    modalVisible=True,
    blockPointer=True,
    modalKicker="ROUND CLEAR",
    modalTitle="단계를 마쳤습니다",
    modalBody="다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.",
    modalLines=["이번 단계 점수 3 / 4"],
    primaryAction="next",
    primaryLabel="다음 단계",
    secondaryAction="menu",
    secondaryLabel="메인으로",
)

for example in (MENU, FIRST_QUESTION, LEVEL_SUMMARY):
    print(json.dumps(example))
