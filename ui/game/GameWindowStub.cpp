// Placeholder so the library has a source until the game window lands.
