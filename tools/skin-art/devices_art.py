"""Pictures of the mouse (top view) and the keyboard for the device pages."""


def make(g):
    pass
