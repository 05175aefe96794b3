import os


def a():
    x = 1
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
#    y = os.path(x)
    return x


class B:
    def f(self):
        pass
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
        # at the block's indentation
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    # at the class's
    def g(self):
	z = f(
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
        # inside brackets
	)

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed

# after a blank line
  
# after a form feed
\
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
# after a continuation
def c(): pass
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
# text text text text text text text text text tex
\x
