#!/usr/bin/env python3
"""Puts the question table in climbing order and writes its side file to match.

Every row keeps its words; what moves is which stage it sits in. The position of each kind in each
stage stays as it is (the stages keep their mix of word puzzles and choices), and the rows of one
kind fill that kind's places from the easiest to the hardest, by the difficulty of
tools/validate_content (the school level of the fact, plus a little for every syllable a word
puzzle has beyond two). Among rows of nearly the same difficulty the first is taken whose topic has
not come up in the last five stages, preferring a title the stage does not have yet and, at a
stage's first question, a title that opened none of the last three stages.

Usage: tools/order_questions.py [resources/Data/quizdata_onset.csv] [tools/validate_content/question_topics.csv]
Run tools/validate_content afterwards; it checks what this promises.
"""
import sys

TABLE = sys.argv[1] if len(sys.argv) > 1 else "resources/Data/quizdata_onset.csv"
TOPICS = sys.argv[2] if len(sys.argv) > 2 else "tools/validate_content/question_topics.csv"
STEPS = 5
TOPIC_GAP = 5  # a topic seen at stage n comes back at stage n + 5 at the earliest
NEAR = 0.35  # rows within this much difficulty of the easiest left count as equally easy


def kind(cells):
    return 1 if cells[5] else 2 if cells[3] in ("0", "1") else 0


def difficulty(cells, level):
    syllables = len(cells[3]) if kind(cells) == 0 else 2
    return level + 0.1 * max(syllables - 2, 0)


def main():
    text = open(TABLE, encoding="utf-8").read()
    lines = text.split("\n")
    head, body = lines[:2], [l for l in lines[2:] if l]
    rows = [l.split(",") for l in body]
    side = open(TOPICS, encoding="utf-8").read().split("\n")
    side_head, side_body = side[:2], [l for l in side[2:] if l]
    meta = {}
    for i, l in enumerate(side_body):
        line, answer, topic, level = l.split(",")
        assert int(line) == i + 3 and answer == rows[i][3], f"side file line {i + 3} is out of step with the table"
        meta[i] = (tuple(t for t in topic.split("/") if t), int(level))

    pool = {k: sorted((r for r in range(len(rows)) if kind(rows[r]) == k),
                      key=lambda r: (difficulty(rows[r], meta[r][1]), r)) for k in (0, 1, 2)}
    last_stage_of = {}
    left = {}
    for topics, _ in meta.values():
        for topic in topics:
            left[topic] = left.get(topic, 0) + 1
    order = []
    for slot, cells in enumerate(rows):
        stage, step = divmod(slot, STEPS)
        k = kind(cells)
        cands = pool[k]
        easiest = difficulty(rows[cands[0]], meta[cands[0]][1])
        stage_titles = {rows[r][0] for r in order[stage * STEPS:]}
        openers = {rows[order[s * STEPS]][0] for s in range(max(stage - 3, 0), stage)} if step == 0 else set()

        def cost(r):
            topics = meta[r][0]
            clash = any(t in last_stage_of and stage - last_stage_of[t] < TOPIC_GAP for t in topics)
            # A topic with more rows left than the stages left can space out must go now.
            urgent = any((left[t] - 1) * TOPIC_GAP + 1 >= len(rows) // STEPS - stage - 5 for t in topics)
            far = not urgent and difficulty(rows[r], meta[r][1]) - easiest > NEAR
            return (clash, far, not urgent, rows[r][0] in stage_titles or rows[r][0] in openers)

        best = min(range(len(cands)), key=lambda i: (cost(cands[i]), i))
        r = cands.pop(best)
        order.append(r)
        for t in meta[r][0]:
            last_stage_of[t] = stage
            left[t] -= 1

    # The greedy pass can leave a crowded topic (the hardest capitals, say) with no room at the
    # end; swap such a row with a row of the same kind and near difficulty a few stages away.
    def clashes(order):
        seen, n = {}, 0
        for slot, r in enumerate(order):
            stage = slot // STEPS
            for topic in meta[r][0]:
                n += topic in seen and stage - seen[topic] < TOPIC_GAP
                seen[topic] = stage
        return n

    def level_gap(a, b):
        return abs(difficulty(rows[order[a]], meta[order[a]][1]) - difficulty(rows[order[b]], meta[order[b]][1]))

    count = clashes(order)
    while count:
        best = None
        for p in range(len(order)):
            for q in range(max(0, p - 40 * STEPS), min(len(order), p + 40 * STEPS)):
                if kind(rows[order[p]]) != kind(rows[order[q]]) or p == q:
                    continue
                order[p], order[q] = order[q], order[p]
                c = clashes(order)
                order[p], order[q] = order[q], order[p]
                if c < count and (best is None or (c, level_gap(p, q)) < best[0]):
                    best = ((c, level_gap(p, q)), p, q)
        if best is None:
            sys.exit("no swap leaves fewer topics too close together")
        (_, p, q) = best
        order[p], order[q] = order[q], order[p]
        count = best[0][0]

    out = head + [",".join(rows[r]) for r in order]
    open(TABLE, "w", encoding="utf-8").write("\n".join(out) + "\n")
    side_out = side_head + [f"{i + 3},{rows[r][3]},{'/'.join(meta[r][0])},{meta[r][1]}" for i, r in enumerate(order)]
    open(TOPICS, "w", encoding="utf-8").write("\n".join(side_out) + "\n")


if __name__ == "__main__":
    main()
