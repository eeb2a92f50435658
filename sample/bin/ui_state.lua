ui_state = {
}
