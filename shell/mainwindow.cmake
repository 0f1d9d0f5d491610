# The main window hosts the trade window.
target_link_libraries(shell ${shell_scope} trade)
