-- The design tables. The packer encrypts this file.
Configs = {}
