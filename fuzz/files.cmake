# Files of the plans and the packages.
tovrel_add_fuzz(Sprj LIBS TovrelPlansCore TovrelDialogs)
tovrel_add_fuzz(Spkg LIBS TovrelProjects)
