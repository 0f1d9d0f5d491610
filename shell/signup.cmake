# The main window runs the account-completion dialog.
target_link_libraries(shell ${shell_scope} signup)
