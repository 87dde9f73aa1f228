<armies>
<army><player>1</player><x>3</x><y>3</y><id>1</id><unit><type>HUMANHERO</type><num>1</num></unit><unit><type>SWORDSMAN</type><num>4</num></unit><unit><type>ARCHER</type><num>3</num></unit></army>
<army><player>0</player><x>5</x><y>5</y><unit><type>PIKEMAN</type><num>4</num></unit></army>
<army><player>3</player><x>4</x><y>30</y><unit><type>ORC</type><num>5</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit></army>
</armies>