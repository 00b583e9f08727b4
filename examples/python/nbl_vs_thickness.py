"""NBL against plate thickness at three obliquities, drawn with matplotlib.

The default 3-inch, 13-pound full-flat-nosed shot against STS plates from
0.001 to 3 calibers (up to 9 inches), at 0, 30 and 60 degrees: NBL(Actual) as solid lines,
the 3500 ft/s ceiling above which the report says no penetration is
possible dashed. Writes a PNG (headless: matplotlib's Agg backend).

Usage: /usr/bin/python3 nbl_vs_thickness.py [OUTPUT.png]   (default nbl_vs_thickness.png)
"""

import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402 (after the backend is chosen)
import numpy as np  # noqa: E402

import nbl  # noqa: E402

OBLIQUITIES_DEG = [0, 30, 60]
# Above it the report says that no penetration is possible.
CEILING_FPS = 3500


def main(output):
    shot = nbl.Shot(nose="full", diameter=3, weight=13)
    thickness_cal = np.arange(1, 3001) / 1000  # 0.001 to 3 calibers
    # One call: a column of plates against a row of obliquities.
    limits = shot.limits(thickness_cal[:, np.newaxis], obliquity=OBLIQUITIES_DEG)

    figure, axes = plt.subplots(figsize=(8, 5), dpi=100)
    for column, obliquity in enumerate(OBLIQUITIES_DEG):
        axes.plot(limits["thickness_in"][:, column], limits["nbl_actual_fps"][:, column],
                  label=f"{obliquity}° obliquity")
    axes.axhline(CEILING_FPS, color="grey", linestyle="--", linewidth=1,
                 label="3500 ft/s ceiling")
    axes.set_xlabel("Plate thickness (inches)")
    axes.set_ylabel("NBL(Actual) (feet/second)")
    axes.set_ylim(0, 5000)
    axes.set_xlim(0, limits["thickness_in"].max())
    axes.set_title("3 in, 13 lb full-flat-nosed AP shot against STS plate")
    axes.grid(True, alpha=0.3)
    axes.legend(loc="upper left")
    figure.tight_layout()
    figure.savefig(output)
    print(f"wrote {output}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "nbl_vs_thickness.png")
