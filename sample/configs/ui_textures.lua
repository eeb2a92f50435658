-- The UI textures the host loads at start-up, by the file stem of an image below
-- content/textures (the UI Editor's Save adds the textures its buttons use).
return {
}
