# Network logon: GVfs's mount folder names and the output of gio mount.
tovrel_add_fuzz(NetworkMounts LIBS Quenta)
