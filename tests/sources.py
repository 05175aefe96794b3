"""Sources that the tests build."""


def repeated(unit, size):
    """unit repeated and cut to size (bytes or characters, as unit is)."""
    return (unit * (size // len(unit) + 1))[:size]
