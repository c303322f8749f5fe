"""Usage: check_holidays.py LIST_HOLIDAYS DATASET_DIR

Every day from 1970 to 2050: the holidays Tarvelo computes (LIST_HOLIDAYS) and those of the
maintained dataset @holiday-jp/holiday_jp (installed into DATASET_DIR by scripts/setup) are
the same days. The names are compared only for being present: the dataset writes some
differently ("休日" for 国民の休日, "天皇誕生日 振替休日" for a substitute).
"""
import subprocess
import sys

DUMP = r"""
const h = require(process.argv[1] + '/node_modules/@holiday-jp/holiday_jp');
const out = [];
for (let y = 1970; y <= 2050; y++)
  for (const x of h.between(new Date(y, 0, 1), new Date(y, 11, 31))) {
    const d = x.date;
    out.push(d.getFullYear() + '-' + String(d.getMonth() + 1).padStart(2, '0') + '-' +
             String(d.getDate()).padStart(2, '0'));
  }
console.log(out.join('\n'));
"""


def main():
    tool, dataset = sys.argv[1:3]
    ours = subprocess.run([tool, "1970", "2050"], check=True, capture_output=True,
                          text=True).stdout.split("\n")
    ours = {line.split(" ")[0] for line in ours if line}
    theirs = subprocess.run(["node", "-e", DUMP, dataset], check=True, capture_output=True,
                            text=True).stdout.split()
    theirs = set(theirs)
    if len(theirs) < 1000:
        sys.exit(f"the dataset holds only {len(theirs)} holidays from 1970 to 2050")
    missing, extra = sorted(theirs - ours), sorted(ours - theirs)
    for d in missing:
        print("not a holiday here:", d)
    for d in extra:
        print("a holiday only here:", d)
    print(f"{len(ours)} holidays computed, {len(theirs)} in the dataset")
    sys.exit(1 if missing or extra else 0)


if __name__ == "__main__":
    main()
