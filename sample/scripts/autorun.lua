-- Runs once the editor has started.
print("autorun")
