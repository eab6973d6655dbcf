# The floor of the sentence cut: one pass of re.split on the sentence ends
# over the text on standard input (UTF-8). Prints the seconds of the split.
import re
import sys
import time

text = sys.stdin.buffer.read().decode("utf-8")
ends = re.compile("[。｡]")
start = time.perf_counter()
parts = ends.split(text)
print(time.perf_counter() - start)
