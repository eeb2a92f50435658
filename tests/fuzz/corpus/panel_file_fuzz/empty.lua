panels = {
}
