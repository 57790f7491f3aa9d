#!/usr/bin/env python3
"""Reads a progress file the way a careful player would audit it: it must be one JSON object of key ->
whole number, and its worth (the balance plus every coin spent on the upgrades it holds) is printed."""
import json
import sys


def worth(progress_path, datos_path):
    with open(datos_path) as f:
        table = json.load(f)
    prices = next(r for r in table["dataBase"] if r["nombre"] == "coin")["atDamage"]
    with open(progress_path) as f:
        progress = json.load(f)
    if not isinstance(progress, dict):
        raise ValueError("not a JSON object")
    for key, value in progress.items():
        if not isinstance(value, int) or isinstance(value, bool):
            raise ValueError(f"{key} is not a whole number")
    spent = sum(sum(prices[:progress.get(k, 0)]) for k in ("damage", "health", "time", "ammo"))
    return progress.get("coins", 0) + spent


if __name__ == "__main__":
    try:
        print(worth(sys.argv[1], sys.argv[2]))
    except Exception as e:  # noqa: BLE001 - any failure to read is the finding
        print(f"unreadable progress file {sys.argv[1]}: {e}", file=sys.stderr)
        sys.exit(1)
