// Content is built here.
