# The main window hosts the trade window.
target_link_libraries(shell ${shell_scope} trade)
# The quotes board is the page stack's first page.
target_link_libraries(shell ${shell_scope} quotes_board)
# A commodity opened from the board shows in the chart window.
target_link_libraries(shell ${shell_scope} chart_views)
