// PENDING: to be written.
