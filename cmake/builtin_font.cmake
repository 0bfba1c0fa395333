# Placeholder until the built-in face is committed: no embedded bytes yet.
