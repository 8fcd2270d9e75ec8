// Placeholder so the library has a source until start-up lands.
