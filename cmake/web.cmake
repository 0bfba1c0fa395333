# Browser build settings (filled in with the browser build).
